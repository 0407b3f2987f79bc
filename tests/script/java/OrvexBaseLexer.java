// The Java twin of the base lexer, for the differential test: the same token record and
// interpolated-string state as script/frontend/baselexer.cpp, over Java's runtime.
import java.util.ArrayList;
import org.antlr.v4.runtime.*;

public abstract class OrvexBaseLexer extends Lexer {
  private boolean seenToken = false;
  private int lastTokenType = 0;
  private int interpolationLevel = 0;
  private final ArrayList<Boolean> verbatimStack = new ArrayList<>();
  private final ArrayList<Integer> braceCounts = new ArrayList<>();
  private boolean isVerbatim = false;

  public OrvexBaseLexer(CharStream input) { super(input); }

  @Override public void reset() {
    super.reset();
    seenToken = false; lastTokenType = 0; interpolationLevel = 0; isVerbatim = false;
    verbatimStack.clear(); braceCounts.clear();
  }

  @Override public Token nextToken() {
    Token token = super.nextToken();
    if (token.getChannel() == Token.DEFAULT_CHANNEL) { seenToken = true; lastTokenType = token.getType(); }
    return token;
  }

  protected boolean RegexAllowed() {
    if (!seenToken) return true;
    switch (lastTokenType) {  // '--' '++' 'null' 'false' 'true' ')' '}' NAME INT HEX FLOAT HEX_FLOAT CLOSE_BRACE_INSIDE
      case 29: case 31: case 58: case 59: case 60: case 91: case 92:
      case 93: case 94: case 95: case 96: case 97: case 115: return false;
      default: return true;
    }
  }

  protected boolean IsVerbatim() { return isVerbatim; }
  protected void OpenString(boolean verbatim) { interpolationLevel++; verbatimStack.add(verbatim); isVerbatim = verbatim; }
  protected void CloseString() {
    interpolationLevel--;
    if (!verbatimStack.isEmpty()) verbatimStack.remove(verbatimStack.size() - 1);
    isVerbatim = !verbatimStack.isEmpty() && verbatimStack.get(verbatimStack.size() - 1);
  }
  protected void OpenInterpolation() { braceCounts.add(1); }
  protected void CloseInterpolation() { if (!braceCounts.isEmpty()) braceCounts.remove(braceCounts.size() - 1); }
  protected void OnBlockOpen() {
    if (interpolationLevel > 0 && !braceCounts.isEmpty()) braceCounts.set(braceCounts.size() - 1, braceCounts.get(braceCounts.size() - 1) + 1);
  }
  protected void OnBlockClose() {
    if (interpolationLevel <= 0 || braceCounts.isEmpty()) return;
    int left = braceCounts.get(braceCounts.size() - 1) - 1;
    braceCounts.set(braceCounts.size() - 1, left);
    if (left != 0) return;
    braceCounts.remove(braceCounts.size() - 1);
    setChannel(HIDDEN);
    if (!_modeStack.isEmpty()) popMode();
  }
  protected void OnBar() {
    if (interpolationLevel <= 0) return;
    for (int ahead = 1;; ahead++) {
      int c = _input.LA(ahead);
      if (c == '|' || c == ')' || c == IntStream.EOF) return;
      if (c == '}') break;
    }
    mode(2);
  }
}
