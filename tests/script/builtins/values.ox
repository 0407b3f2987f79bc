// The value types, numbers, Math and Tween.Eval on the native road: the cases of their Parts,
// copies by value, a fixture game's path and sprite fields, and the formats a ToString refuses.
class ValueRun {
  static void Show(int[] items) {
    string shown = "${items.Len}:";
    for i in items { shown += " ${i}"; }
    printString(shown);
  }
  static void RunNumbers() {
    int i = 255;
    printString(i.ToString("%x"));
    printString(i.ToString("[%-5d]"));
    printString(i.ToString("100%% %o"));
    // Formats that don't convert exactly one int give an empty text.
    printString("<" + i.ToString("%s") + ">");
    printString("<" + i.ToString("%n") + ">");
    printString("<" + i.ToString("%d%d") + ">");
    printString("<" + i.ToString("%Ld") + ">");
    printString("<" + i.ToString("%*d") + ">");
    printString("<" + i.ToString("%lc") + ">");
    printString("<" + i.ToString("plain") + ">");
    long l = long.MinValue;
    printString(l.ToString());
    printString(l.ToString("%x"));
    printString("<" + l.ToString("%f") + ">");
    long zero = long.Parse("0");
    printString(zero.ToString());
    float f = 0.1;
    printString(f.ToString());
    printString(f.ToString("%.3e"));
    printString("<" + f.ToString("%d") + ">");
    printString("<" + f.ToString("%s") + ">");
    print(int.Parse("0x10"));
    print(int.Parse("010"));
    print(int.Parse("words"));
    print(int.MaxValue);
    print(int.MinValue);
    printLong(long.Parse("0x7fffffffffffffff"));
    printLong(long.MaxValue);
    printFloat(float.Parse("2.5e3"));
    float half = -0.5;
    print(half.Bits);
    double ten = double(10.0);
    double three = double(300.0);
    double d = Math.Pow(ten, three);
    printString(d.ToString());
    bool yes = true;
    printString(yes.ToString());
  }
  static void RunMaths() {
    print(Math.Abs(-7));
    print(Math.Abs(int.MinValue));
    printFloat(Math.Abs(-2.5));
    print(Math.Max(3, -4));
    print(Math.Min(3, -4));
    printFloat(Math.Pi);
    double two = double(2.5);
    printDouble(Math.Round(two));
    printFloat(Math.Round(2.5));
    printFloat(Math.Floor(-1.5));
    printDouble(Math.Pow(double(2.0), double(10.0)));
    // An easing that ends at 1 reaches max once t passes the end; outside 0 .. 32 is LinearInOut.
    printFloat(Tween.Eval(0.0, 10.0, 2.0, Ease.LinearInOut));
    printFloat(Tween.Eval(0.0, 10.0, -1.0, Ease.LinearInOut));
    printFloat(Tween.Eval(2.0, 4.0, 0.25, Ease.LinearInOut));
  }
  static void RunVectors() {
    vec2 a = vec2(3.0, 4.0);
    printString(a.ToString());
    // Whole numbers given to a constructor's float parameters are converted.
    printString(vec2(1, 2).ToString());
    printString(vec4(1, 2, 3, 4).ToString());
    printFloat(a.Len);
    printString(a.Normalized.ToString());
    printFloat(a.Dot(vec2(1.0, 2.0)));
    printFloat(a.Distance(vec2(0.0, 0.0)));
    printString(a.Reflect(vec2(0.0, 1.0)).ToString());
    printString((a * 2.0).ToString());
    printString((a + vec2(1.0, 1.0)).ToString());
    printString((a / 2.0).ToString());
    printString(a.Point().ToString());
    printString(vec2(-2.7, 2.7).Point().ToString());
    printString(vec2.FromAngle(0.0, 2.0).ToString());
    vec2 b = a;
    b[0] = 9.0;
    b += vec2(1.0, 1.0);
    b *= 2.0;
    printString(a.ToString());
    printString(b.ToString());
    printFloat(b[1]);
    vec3 c = vec3(1.0, 0.0, 0.0).Cross(vec3(0.0, 1.0, 0.0));
    printString(c.ToString());
    printFloat(c.Len);
    vec3 u = vec3(0.0, 3.0, 4.0);
    u.Normalize();
    printString(u.ToString());
    printString((vec3(1.0, 2.0, 3.0) - 1.0).ToString());
    vec4 w = vec4(2.0, 4.0, 6.0, 8.0) / 2.0;
    printString(w.ToString());
    printFloat(w.Len);
    printString((w * vec4(1.0, 0.0, -1.0, 2.0)).ToString());
  }
  static void RunMatrices() {
    mat4 zero = mat4();
    printString(zero[0].ToString());
    printString(zero[3].ToString());
    mat4 t = mat4.Translate(1.0, 2.0, 3.0);
    printString((t * vec4(0.0, 0.0, 0.0, 1.0)).ToString());
    mat4 s = mat4.Scale(2.0, 3.0, 4.0);
    printString((s * t * vec4(1.0, 1.0, 1.0, 1.0)).ToString());
    printString((t / t * vec4(5.0, 6.0, 7.0, 1.0)).ToString());
    mat4 copy = t;
    copy[3] = vec4(0.0, 0.0, 0.0, 1.0);
    printString(t[3].ToString());
    printString(copy[3].ToString());
    copy += s;
    printString(copy[1].ToString());
    mat3 m = mat3.Scale(2.0, 5.0);
    printString((m * vec3(1.0, 1.0, 1.0)).ToString());
  }
  static void RunPoints() {
    printString((point(7, 7) / 2).ToString());
    printString((point(7, 7) / -2).ToString());
    printString((point(3, -3) * 1.5).ToString());
    point p = point(1, 2);
    p += point(10, 20);
    p *= 3;
    printString(p.ToString());
    printString(point().ToString());
    printString((point(5, 5) / 0).ToString());
    rect r = rect(1, 2, 3, 4);
    rect other = r;
    other.w = 30;
    printString(r.ToString());
    printString(other.ToString());
    printString(rect().ToString());
  }
  static void RunColours() {
    Color c = Color(0x80FF0000);
    printString("${c.R} ${c.G} ${c.B} ${c.A}");
    print(Color(1.0, 0.5, 0.0, 1.0).Int);
    Color mid = Color.Interpolate(Color.Black, Color.White, 0.5);
    printString("${mid.R} ${mid.G} ${mid.B} ${mid.A}");
    Color over = Color.Interpolate(Color.Black, Color.White, 7.0);
    printString("${over.R} ${over.A}");
    Color red = Color.FromHSV(0.0, 1.0, 1.0, 1.0);
    printString("${red.R} ${red.G} ${red.B}");
    Color hsv = Color(0.0, 0.0, 1.0, 0.5).ToHSV();
    printString("${hsv.R} ${hsv.G} ${hsv.B} ${hsv.A}");
    print(Color().Int);
  }
  static void RunRanges() {
    range r = 0...9;
    r.stride = 2;
    Show(r.ToArray());
    range t = 0...10;
    t.stride = 3;
    Show(t.ToArray());
    Show((5...4).ToArray());
    range backwards = 0...10;
    backwards.stride = 0;
    Show(backwards.ToArray());
    range ten = 0...10;
    printBool(ten.Contains(0));
    printBool(ten.Contains(10));
    printBool(ten.Contains(1));
    printBool(ten.Contains(9));
    print((0..<10).Upper);
    print(ten.Upper);
    printString(ten.ToString());
    printFloat(ten.Map(2.5));
    // An empty range's Random is its start.
    print((4...4).Random());
    int hits = 0;
    for n in 0..<100 {
      int drawn = (3...7).Random();
      if drawn >= 3 && drawn < 7 { hits++; }
    }
    print(hits);
    int[] shuffled = (1...6).Shuffled();
    int sum = 0;
    for v in shuffled { sum += v; }
    print(shuffled.Len);
    print(sum);
    printString(range().ToString());
  }
  static void RunTexts() {
    path p = path("pics\\\\room//door.png");
    printString(p.ToString());
    path q = p;
    printString(q.ToString());
    text none = text();
    printString(none.ToString());
    sprite s = sprite();
    s.SetPath("pics/a.png");
    printString(s.GetPath());
    printString(s.ToString());
    sprite kept = s;
    s.SetPath("pics/b.png");
    printString(kept.GetPath());
  }
  static void RunGame() {
    Scene first = Scenes.Index(0);
    first.BackgroundMusic = path("music\\\\theme.ogg");
    printString(first.BackgroundMusic.ToString());
    sprite picture = first.Sprite;
    printString(picture.ToString());
  }
  static void Main() {
    RunNumbers();
    RunMaths();
    RunVectors();
    RunMatrices();
    RunPoints();
    RunColours();
    RunRanges();
    RunTexts();
    RunGame();
  }
}
