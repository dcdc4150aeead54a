subroutine s(n)
  integer :: a, b(10) = 0, c
  common /blk/ x, y
  namelist /nml/ a, c
10 continue
end subroutine
