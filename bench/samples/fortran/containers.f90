! Containers with type-bound procedures, polymorphic components and
! procedure pointers, as Fortran 2008 code writes them.
module containers
  use, intrinsic :: iso_c_binding, only: c_int
  implicit none
  private
  public :: stack, node, queue, make_stack, visit

  integer, parameter, public :: default_capacity = 16
  real, save :: growth = 1.5
  integer :: block                 ! a keyword as a variable name
  integer :: shared_counter[*]     ! a coarray
  real, codimension[*] :: partial_sums(4)

  enum, bind(c)
    enumerator :: colour_red = 1, colour_green
    enumerator colour_blue
  end enum

  abstract interface
    subroutine visitor(value)
      integer, intent(in) :: value
    end subroutine visitor
    pure integer function combiner(a, b)
      integer, intent(in) :: a, b
    end function combiner
  end interface

  type :: node
    integer :: value = 0
    type(node), pointer :: next => null()
    procedure(visitor), pointer, nopass :: on_visit => null()
  end type node

  type, abstract :: container
    integer :: count = 0
  contains
    procedure(size_fn), deferred :: size
    procedure, non_overridable :: is_empty
  end type container

  abstract interface
    integer function size_fn(self)
      import :: container
      class(container), intent(in) :: self
    end function size_fn
  end interface

  type, extends(container) :: stack
    integer, allocatable :: items(:)
    type(node), pointer :: head => null()
  contains
    procedure :: push
    procedure :: pop
    procedure :: size => stack_size
    procedure, nopass :: describe => describe_stack
    procedure, pass(self) :: peek
    generic :: add => push
    generic :: assignment(=) => assign_stack
    procedure, private :: assign_stack
    final :: destroy_stack
  end type stack

  type, extends(stack) :: queue
    character(len=:), allocatable :: label
    class(container), allocatable :: inner
  end type queue

  type(stack), save :: singleton[*]
  procedure(combiner), pointer :: reducer => null()

contains

  pure logical function is_empty(self)
    class(container), intent(in) :: self
    is_empty = self%count == 0
  end function is_empty

  function make_stack(capacity) result(s)
    integer, intent(in), optional :: capacity
    type(stack) :: s
    integer :: n
    n = default_capacity
    if (present(capacity)) n = capacity
    allocate (s%items(n))
  end function make_stack

  subroutine push(self, value)
    class(stack), intent(inout) :: self
    integer, intent(in) :: value
    self%count = self%count + 1
    self%items(self%count) = value
  end subroutine push

  integer function pop(self)
    class(stack), intent(inout) :: self
    pop = self%items(self%count)
    self%count = self%count - 1
  end function pop

  integer pure function peek(self)
    class(stack), intent(in) :: self
    peek = self%items(self%count)
  end function peek

  integer function stack_size(self)
    class(stack), intent(in) :: self
    stack_size = self%count
  end function stack_size

  function describe_stack() result(text)
    character(len=:), allocatable :: text
    text = "stack"
  end function describe_stack

  subroutine assign_stack(self, other)
    class(stack), intent(inout) :: self
    type(stack), intent(in) :: other
    self%count = other%count
  end subroutine assign_stack

  subroutine destroy_stack(self)
    type(stack), intent(inout) :: self
    if (allocated(self%items)) deallocate (self%items)
  end subroutine destroy_stack

  impure elemental integer function bump(x)
    integer, intent(in) :: x
    bump = x + 1
  end function bump

  recursive subroutine visit(n, depth)
    type(node), intent(in) :: n
    integer, intent(in) :: depth
    if (associated(n%next)) call visit(n%next, depth + 1)
  end subroutine visit

  pure function twice(x) result(y)
    real, intent(in) :: x
    real :: y
    y = 2 * x
  end function twice

  elemental real(kind=8) function scaled(x)
    real(kind=8), intent(in) :: x
    scaled = x * growth
  end function scaled

  subroutine data(value)
    integer, intent(in) :: value
    block = value
  end subroutine data

end module containers
