class POINT
feature
	x: REAL
	infix "" (other: POINT): POINT is do end
feature {NONE}
	secret is do end
end
