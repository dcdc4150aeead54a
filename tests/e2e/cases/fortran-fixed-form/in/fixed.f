C     A fixed-form program with labels and a common block
      PROGRAM MAIN
      INTEGER I, TOTAL
      COMMON /BLK/ X, Y
      REAL X,
! a comment line
     1     Y
  100 FORMAT (I5)
      TOTAL = 0
      DO 10 I = 1, 10
         TOTAL = TOTAL +
c        a comment between a line and its continuation
     &           I
   10 CONTINUE
      CALL SHOW(TOTAL) ! inline comment
      END
*     A subroutine
      SUBROUTINE SHOW(N)
      INTEGER N
      NAMELIST /OUT/ N
      WRITE (*, 100) N
  100 FORMAT (1X, I5)
      ENTRY ALTSHOW(N)
      RETURN
      END
      INTEGER FUNCTION TWICE(K)
      TWICE = 2 * K
      END
      BLOCK DATA INIT
      COMMON /BLK/ X, Y
      DATA X, Y /1.0, 2.0/
      END
