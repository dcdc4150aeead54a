-- feature ghost is do end
indexing
	description: "Stacks; the word feature here is hidden"
deferred class STACK [G]
inherit
	LIST [G]
		rename count as size, item as top end
	COMPARABLE
		redefine is_equal end
creation
	make
feature -- Access
	put (x: G) is
		require
			not_full: not full
		do
			if x /= Void then
				check x /= Void end
			end
		ensure
			added: size = old size + 1
		end
	item: G is do Result := top end
	infix "+" (other: like Current): like Current is do end
	prefix "-": like Current is do end
	x, y: INTEGER
	pi: REAL is 3.14
	max: INTEGER is -5
	flags: BIT 32
	frozen kind: CHARACTER is '%''
	old_size: INTEGER is obsolete "use size" do end
feature {NONE} -- Hidden
	hidden is
		local
			i: INTEGER
		do
			from i := 0 until i > 3 loop
				inspect i when 0 then debug io.put_string ("end") end end
				i := i + 1
			end
		end
	text: STRING is "[
		feature inside_verbatim is do end
	]"
	after_text: INTEGER
FEATURE {ANY, NONE}
	shown: INTEGER
invariant
	positive: size >= 0
end

Class EMPTY inherit ANY rename out as image end end

class LAST
feature
	final_one: INTEGER
end
