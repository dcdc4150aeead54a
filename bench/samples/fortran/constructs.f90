! Fortran 2008/2018 constructs inside executable code must not end the unit.
program constructs
  use containers
  implicit none
  integer :: i, total
  real :: values(10)
  class(*), allocatable :: anything
  type :: data
    integer :: k
  end type data
  type(data) :: record_value
  common /block/ total
  namelist /settings/ total, i

  total = 0
  block
    integer :: local_sum
    local_sum = 0
    do concurrent (i = 1:10)
      values(i) = real(i)
    end do
    total = local_sum
  end block
  associate (first => values(1))
    total = total + int(first)
  end associate
  critical
    total = total + 1
  end critical
  anything = 3
  select type (anything)
  type is (integer)
    total = total + anything
  class default
    total = 0
  end select
  forall (i = 1:10) values(i) = 0.0
  where (values > 0.0)
    values = 1.0
  elsewhere
    values = 2.0
  end where
  record_value%k = total
  call report(total)
contains
  subroutine report(n)
    integer, intent(in) :: n
    if (n < 0) error stop "negative"
    print *, n
  end subroutine report
end program constructs
