module shapes2
  implicit none
  type :: stack
    integer, allocatable :: items(:)
    class(stack), allocatable :: next
    procedure(visit), pointer, nopass :: hook => null()
  contains
    procedure :: push
    procedure, nopass :: test => returnMat
    generic :: assignment(=) => push
    final :: cleanup
  end type stack
  type :: block
    integer :: k
  end type block
  type(stack), save :: singleton[*]
  enum, bind(c)
    enumerator :: red = 1, blue
  end enum
  real :: data
  common /block/ data
contains
  integer pure function double (x)
    integer, intent(in) :: x
    double = 2 * x
  end function double
  impure elemental integer function bump(x)
    integer, intent(in) :: x
    bump = x + 1
  end function bump
end module shapes2
submodule (shapes2) shapes2_impl
contains
  module subroutine push(s, v)
  end subroutine push
end submodule shapes2_impl
