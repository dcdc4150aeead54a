      PROGRAM REC
      STRUCTURE /PAIR/
        INTEGER FIRST, SECOND
        UNION
          MAP
            REAL R
          END MAP
          MAP
            INTEGER I
          END MAP
        END UNION
        STRUCTURE INNER_REC
          INTEGER DEPTH
        END STRUCTURE
      END STRUCTURE
      RECORD /PAIR/ P, Q
      END
