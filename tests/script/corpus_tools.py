"""What the corpus tests share: running the tools, reading a corpus file, a source text's
stream through orvex-stream and oxtree's answer on a stream."""
import os
import subprocess
import tempfile


def run(*command, data=None):
    return subprocess.run(command, input=data, capture_output=True, timeout=300)


class Corpus:
    def __init__(self, folder, oxtree, orvex_stream):
        self.folder, self.oxtree_path, self.orvex_stream = folder, oxtree, orvex_stream

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as source:
            return source.read()

    def source_stream(self, text):
        with tempfile.NamedTemporaryFile(suffix=".ox") as source:
            source.write(text)
            source.flush()
            made = run(self.orvex_stream, source.name)
        assert made.returncode == 0, made.stderr.decode()
        return made.stdout

    def oxtree(self, *arguments, data):
        result = run(self.oxtree_path, *arguments, "-", data=data)
        assert result.returncode == 0 and result.stderr == b"", result.stderr.decode()[:2000]
        return result.stdout.decode()
