class ONE
feature
	a: INTEGER
	b is do
		s := "never closed
	lost: INTEGER
