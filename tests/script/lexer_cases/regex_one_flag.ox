/a/gi
