class POINT
feature
	x: REAL
feature {NONE}
	secret is do end
end
