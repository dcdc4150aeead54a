      PROGRAM SETUP
      INTEGER A
     
      COMMON /BLK/ Q
      REAL C,
      ! an indented comment between a line and its continuation
     &     D,
                                        
     &     E
      END
