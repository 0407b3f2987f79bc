if a;
