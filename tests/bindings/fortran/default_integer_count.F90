! The classic slip: a literal 4 as the count is a default (4-byte)
! INTEGER, which the routine would read as 8 bytes. With the module in
! scope this must not compile. COUNT comes from the command line, so the
! same file with a 64-bit count shows that nothing else is wrong.
program default_integer_count
    use, intrinsic :: iso_c_binding, only: c_double, c_int64_t, c_null_ptr
    use zebprops
    implicit none
    real(c_double) :: work(6) = 0, results(1)
    integer(c_int64_t) :: positions(3) = [1, 2, 3], first = 1
    call QV72NL_ZEBVISC(work, COUNT, results, c_null_ptr, positions, first, c_null_ptr)
end program default_integer_count
