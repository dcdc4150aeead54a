' Monthly sales report
CONST MaxRows = 100
DIM SHARED Totals(12) AS DOUBLE
DIM RowCount AS INTEGER

TYPE SaleRecord
    Month AS INTEGER
    Amount AS DOUBLE
END TYPE

DECLARE SUB PrintReport ()
DECLARE FUNCTION MonthName$ (m AS INTEGER)

FUNCTION MonthName$ (m AS INTEGER)
    SELECT CASE m
        CASE 1: MonthName$ = "January"
        CASE ELSE: MonthName$ = "Other"
    END SELECT
END FUNCTION

SUB PrintReport ()
    FOR i = 1 TO 12
        PRINT MonthName$(i); Totals(i)
    NEXT i
END SUB

Start:
    RowCount = 0
    CALL PrintReport
    GOTO Done
Done:
    END
