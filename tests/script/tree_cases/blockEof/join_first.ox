(x);
f;
(y).z;
