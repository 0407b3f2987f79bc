"""What the code generation tests share: source to a tree stream by orvex-stream, oxtree over a
stream, and one function's text in a module listing."""
import os
import subprocess
import tempfile


class Tools:
    def __init__(self, oxtree, orvex_stream, *options):
        """options go after the arguments of every oxtree call."""
        self.oxtree_path, self.orvex_stream, self.options = oxtree, orvex_stream, options

    def stream_of(self, path):
        made = subprocess.run([self.orvex_stream, path], capture_output=True, timeout=60)
        assert made.returncode == 0, made.stderr.decode()
        return made.stdout

    def stream_text(self, source):
        with tempfile.NamedTemporaryFile("w", suffix=".ox", delete=False) as file:
            file.write(source)
        try:
            return self.stream_of(file.name)
        finally:
            os.unlink(file.name)

    def oxtree(self, *arguments, data):
        return subprocess.run([self.oxtree_path, *arguments, *self.options], input=data, capture_output=True, timeout=120)


def function_text(listing, name):
    return listing.split("func " + name)[1].split("endfunc")[0]
