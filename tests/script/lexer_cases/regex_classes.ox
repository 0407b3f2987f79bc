x = /[/]a\/b/; y = /abc
z
