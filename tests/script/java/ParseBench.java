// ParseBench FILE SLL|LL: parses a file (lexing included) with the Java twin warm, five times,
// and prints the median and the first, cold parse in milliseconds.
import java.nio.file.*;
import java.util.Arrays;
import org.antlr.v4.runtime.*;
import org.antlr.v4.runtime.atn.PredictionMode;

public class ParseBench {
  public static void main(String[] args) throws Exception {
    String text = new String(Files.readAllBytes(Paths.get(args[0])), "UTF-8");
    PredictionMode mode = args[1].equals("SLL") ? PredictionMode.SLL : PredictionMode.LL;
    long[] times = new long[5];
    long cold = 0;
    for (int run = -3; run < times.length; run++) {  // three warm-up runs for the JIT and the DFA
      long start = System.nanoTime();
      OrvexLexer lexer = new OrvexLexer(CharStreams.fromString(text));
      lexer.removeErrorListeners();
      OrvexParser parser = new OrvexParser(new CommonTokenStream(lexer));
      parser.removeErrorListeners();
      parser.getInterpreter().setPredictionMode(mode);
      parser.compileUnit();
      long time = System.nanoTime() - start;
      if (run == -3) cold = time;
      if (run >= 0) times[run] = time;
    }
    Arrays.sort(times);
    System.out.println(times[2] / 1e6 + " " + cold / 1e6);
  }
}
