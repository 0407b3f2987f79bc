int count = 3;
string label = "d\u00f6or";
count = count + 1;
return count > 2;
