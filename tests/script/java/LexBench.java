// Lexes a file with the Java twin warm, five times, and prints the median in milliseconds.
import java.nio.file.*;
import java.util.Arrays;
import org.antlr.v4.runtime.*;

public class LexBench {
  public static void main(String[] args) throws Exception {
    String text = new String(Files.readAllBytes(Paths.get(args[0])), "UTF-8");
    long[] times = new long[5];
    int tokens = 0;
    for (int run = -3; run < times.length; run++) {  // three warm-up runs for the JIT and the DFA
      long start = System.nanoTime();
      OrvexLexer lexer = new OrvexLexer(CharStreams.fromString(text));
      lexer.removeErrorListeners();
      tokens = lexer.getAllTokens().size();
      if (run >= 0) times[run] = System.nanoTime() - start;
    }
    Arrays.sort(times);
    System.out.println(times[2] / 1e6 + " " + tokens);
  }
}
