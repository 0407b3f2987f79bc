return 1;
return "two";
