// a comment
class S
{
  string Text() { string s = "quoted"; char c = 'x'; return s; }
}
