// The Java twin of orvex-parse: ParseTwin [--rule RULE] FILE... parses each file in one JVM the
// way ANTLR's TestRig -tree does (LL prediction) and prints its tree; the syntax errors go to stderr.
import java.nio.file.*;
import org.antlr.v4.runtime.*;

public class ParseTwin {
  public static void main(String[] args) throws Exception {
    String rule = "compileUnit";
    for (int i = 0; i < args.length; i++) {
      if (args[i].equals("--rule")) {
        rule = args[++i];
        continue;
      }
      String text = new String(Files.readAllBytes(Paths.get(args[i])), "UTF-8");
      OrvexLexer lexer = new OrvexLexer(CharStreams.fromString(text));
      OrvexParser parser = new OrvexParser(new CommonTokenStream(lexer));
      ParserRuleContext tree = (ParserRuleContext) OrvexParser.class.getMethod(rule).invoke(parser);
      System.out.println(tree.toStringTree(parser));
    }
  }
}
