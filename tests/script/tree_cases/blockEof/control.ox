if a {} else if b {} else {}
while c { x++; }
do { x++; } while d;
for (;;) {}
for (int i = 0; i; i++) { f(i); }
for (var j = 1; j; j += 2) {}
for k in list { g(k); }
switch x { case 1, 2: f(); case E.A: g(); case 'a', '\n', "s$$\t": h(); default: g(); }
