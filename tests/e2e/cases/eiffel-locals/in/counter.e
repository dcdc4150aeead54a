class COUNTER
feature
	count: INTEGER
	step (n: INTEGER) is
		local
			i, j: INTEGER
			buffer: ARRAY [STRING]
			twin_count: like count
			me: like Current
		do
			from i := 0 until i > n loop i := i + 1 end
		end
feature {NONE}
	reset is do count := 0 end
end
