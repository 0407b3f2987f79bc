'ab' x
