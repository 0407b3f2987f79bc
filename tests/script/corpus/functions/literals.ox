void Literals()
{
  string s = "quote \" backslash \\ newline \n tab \t dollar $$ cr \r bell \x07 end";
  string t = "a${1}b";
  string u = "pad ${7|02d}";
  string w = "bad ${7|%n}";
  string v = "wide ${7|lld}";
  char q = '\'';
  char n = '\n';
  char e = 'é';
  double d = 0.1;
  double big = 1e+20;
  double small = 1e-05;
  double many = 1.23457e+08;
  double negativeZero = -0;
  float g = 0.1;
  float huge = 1e+20;
  long m = -9223372036854775808;
  int i = -2147483648;
  bool b = true;
  object o = null;
  int z = default(int);
  byte y = default(byte);
}
