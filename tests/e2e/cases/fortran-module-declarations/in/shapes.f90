module shapes
  enum, bind(c)
    enumerator :: red = 1, blue
  end enum
  procedure(area_fn), pointer :: handler => null()
  integer :: after_enum
  type, abstract :: shape
    real :: side
  contains
    procedure(area_fn), deferred :: area
  end type shape
  class(shape), allocatable :: current
  real :: after_class
contains
  function square_area(s) result(a)
    class(shape), intent(in) :: s
    real :: a
    a = s%side**2
  end function square_area
end module shapes
