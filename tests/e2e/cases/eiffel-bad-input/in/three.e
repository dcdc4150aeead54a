class THREE
feature
	f is do if x then
