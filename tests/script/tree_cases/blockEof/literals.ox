x = true; x = false; x = null;
x = 2147483647; x = 2147483648; x = 2147483648L; x = 4294967295; x = 0xFFFFFFFF;
x = 0x10; x = 0X10; x = 0x1fL; x = 007; x = 010; x = 0xFFFFFFFFFFFFFFFFL;
x = 1.5; x = 1.5d; x = 1e3; x = 0x1.8p1; x = 0x1.8p1d; x = 1e999; x = 1e999d; x = 1e-999d;
x = 'a'; x = '\n'; x = '\u{1F600}'; x = 'é'; x = '\z'; x = '\65'; x = '\299'; x = '\xE9'; x = '\'';
x = /a\/b/i; x = /x/;
