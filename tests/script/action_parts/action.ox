int count = 3;
string label = "döor";
count = 4;
return count > 2;
