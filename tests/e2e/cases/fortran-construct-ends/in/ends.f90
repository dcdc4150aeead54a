subroutine outer
  do i = 1, 3
  ENDDO
  do j = 1, 2
  END DO
  if (x) then
  end if
  where (a > 0)
    a = 0
  endwhere
  select case (k)
  end select
  entry second_entry
end subroutine outer
subroutine after
end
entry orphan
