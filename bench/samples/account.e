indexing
	description: "Bank accounts with a running balance"

class ACCOUNT

inherit
	ANY
		redefine
			out
		end

create
	make

feature -- Initialization

	make (initial: INTEGER) is
			-- Open the account with `initial' money.
		require
			non_negative: initial >= 0
		do
			balance := initial
		ensure
			balance_set: balance = initial
		end

feature -- Access

	balance: INTEGER
			-- Money in the account

	owner: STRING

	minimum_balance: INTEGER is 100

feature -- Element change

	deposit (sum: INTEGER) is
			-- Add `sum' to the balance.
		require
			positive: sum > 0
		do
			balance := balance + sum
		ensure
			increased: balance = old balance + sum
		end

	withdraw (sum: INTEGER) is
		require
			enough: balance - sum >= minimum_balance
		do
			balance := balance - sum
		end

	out: STRING is
		do
			Result := "balance: " + balance.out
		end

invariant
	above_minimum: balance >= 0

end -- class ACCOUNT
