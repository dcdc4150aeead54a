program blocks
  integer :: total
  total = 0
  block
    integer :: partial
    partial = 1
    block
      real :: inner
    end block
    total = partial
  end block
  block = 3
contains
  subroutine after_blocks
  end subroutine after_blocks
end program blocks
