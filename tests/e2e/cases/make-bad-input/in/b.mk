D = 4
E \