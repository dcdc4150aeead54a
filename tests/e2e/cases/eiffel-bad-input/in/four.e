class FOUR
feature
	quote: CHARACTER is '
	after_quote: INTEGER
	code: STRING is "%/65"
	after_code: INTEGER
end
