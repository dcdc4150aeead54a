C     Fixed-form code of the old school: common blocks, block data,
C     entry points, statement functions, labels and namelists.
      PROGRAM LEGACY
      INTEGER N, TABLE(10)
      REAL X, Y, AREA
      COMMON /SHARED/ N, TABLE
      COMMON // X
      NAMELIST /INPUT/ N, X
      AREA(Y) = 3.14159 * Y * Y
      N = 10
      DO 100 I = 1, N
         TABLE(I) = I
  100 CONTINUE
      X = AREA(2.0)
      CALL SETUP(N)
      CALL RESET
      STOP
      END

      SUBROUTINE SETUP(M)
      INTEGER M, COUNT
      SAVE COUNT
      DATA COUNT /0/
      COUNT = COUNT + M
      RETURN
      ENTRY RESET
      COUNT = 0
      RETURN
      END

      INTEGER FUNCTION TWICE(K)
      INTEGER K
      TWICE = 2 *
     &   K
      END

      DOUBLE PRECISION FUNCTION HALF(D)
      DOUBLE PRECISION D
      HALF = D / 2
      END

      BLOCK DATA INIT
      INTEGER N, TABLE(10)
      COMMON /SHARED/ N, TABLE
      DATA N /0/
      END
