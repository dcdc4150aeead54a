program cont
  integer :: first, &
     ! a comment inside the statement

     & second
  integer :: third; integer :: fourth
! a comment line before a label
100 continue
end program cont
