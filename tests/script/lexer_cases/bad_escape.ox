"a\qb" '
