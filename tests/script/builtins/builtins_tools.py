"""What the tests of the built-in classes share: an Orvex source compiled to a tree stream and
run by oxtree against the engine types of the bundled game, its standard output returned."""
import os
import subprocess
import tempfile


class Runner:
    def __init__(self, oxtree, orvex_stream, game):
        self.oxtree, self.orvex_stream, self.game = oxtree, orvex_stream, game

    def stream(self, source):
        with tempfile.NamedTemporaryFile("w", suffix=".ox", delete=False, encoding="utf-8") as file:
            file.write(source)
        try:
            made = subprocess.run([self.orvex_stream, file.name], capture_output=True, timeout=120)
            assert made.returncode == 0, made.stderr.decode()
            return made.stdout
        finally:
            os.unlink(file.name)

    def run(self, source, env=None, timeout=600):
        """The completed run of the program's static Main; stdout and stderr as bytes."""
        return subprocess.run([self.oxtree, "run", "--log-level", "1", "--game", self.game],
                              input=self.stream(source), capture_output=True, timeout=timeout,
                              env=dict(os.environ, **(env or {})))

    def lines(self, source, env=None):
        ran = self.run(source, env)
        assert ran.returncode == 0, ran.stderr.decode(errors="replace")
        return ran.stdout.decode("utf-8", errors="replace").splitlines()


def literal(text):
    """text as an Orvex string literal: escapes for the quote, the backslash, line feeds and
    "$", which starts an interpolation."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("$", "$$")
    return '"' + escaped + '"'


def program(body, members=""):
    return "class T {\n%s\n  static void Main() {\n%s\n  }\n}\n" % (members, body)
