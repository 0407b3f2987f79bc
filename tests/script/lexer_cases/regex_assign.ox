x = /ab+c/;
