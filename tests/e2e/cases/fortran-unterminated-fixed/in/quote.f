      PROGRAM QUOTE
      CHARACTER*5 S,
     &  T
      S = 'ABC
      END
