x++; x--; x += 2; f(1); a.b[2].c(); x;
(new Foo()).run();
x = y = z;
return; return a; yield return a; yield break; continue; break;
if a { } else if b { } else if c { } else { }
if (a) { f(); }
do { } while x;
while x { }
for x in items { }
for (;;) { }
for (int i = 0, j = 1; i < n; i++) { }
for (int i = 0; i < n; i += 2) { }
for (; i < n; step()) { }
switch v { case 1, 2: a(); b(); case "x": c(); default: d(); }
switch v { }
switch c { case Color.Red: f(); case 'a': g(); case L"x": h(); case "x${y}": i(); case 1.5: j(); case 0x10: k(); }
switch d { case 1: default; default: e(); }
x = 1; x += 1; x -= 1; x /= 1; x *= 1; x %= 1; x <<= 1; x >>= 1; x &= 1; x |= 1; x ^= 1;
int a, b = 1, c(2, 3);
var d = 1, e = 2;
static outlet int s;
weak Node n;
