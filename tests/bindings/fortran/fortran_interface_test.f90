! A Fortran host written against the zebprops module's interfaces. Every
! value checked here is exact, so it is compared bit for bit; every call
! passes c_null_ptr in the slots it does not read, scatters its inputs
! through the host's vectors, and must leave every other element alone.
! Last, the documented example's calls on an ordinary state: those values
! are printed as "name value unit" lines for the test's driver to compare
! with the tool's, bit for bit (test_fortran_hosts.py).
program fortran_interface_test
    use, intrinsic :: iso_c_binding, only: c_double, c_float, c_int64_t, c_null_ptr
    use, intrinsic :: iso_fortran_env, only: error_unit
    use zebprops
    implicit none

    ! The molecular weights and the two reference temperatures are
    ! single-precision figures widened to binary64.
    real(c_double), parameter :: m1 = real(106.168_c_float, c_double)
    real(c_double), parameter :: m2 = real(120.195_c_float, c_double)
    real(c_double), parameter :: t_ref = real(273.15_c_float, c_double)
    real(c_double), parameter :: visc_t0_1 = real(264.22_c_float, c_double)
    integer(c_int64_t), parameter :: m1_bits = int(z'405A8AC080000000', c_int64_t)
    integer(c_int64_t), parameter :: m2_bits = int(z'405E0C7AE0000000', c_int64_t)
    real(c_double), parameter :: canary = -7.25_c_double

    real(c_double) :: work(30), saved(30), results(12), expected(12), nan
    integer(c_int64_t) :: positions(3)
    integer :: checks = 0, failures = 0

    nan = transfer(int(z'7FF8000000000000', c_int64_t), 1.0_c_double)
    call expect_bits('m1 as the host writes it', m1, m1_bits)
    call expect_bits('m2 as the host writes it', m2, m2_bits)

    ! Molecular weights: count in slot 4, written from results(4) on.
    call fresh_results()
    call QV72NL_ZEBMOLWTS(c_null_ptr, c_null_ptr, results, 4_c_int64_t, c_null_ptr, &
                          4_c_int64_t, c_null_ptr)
    expected(4:7) = [m1, m2, m1, m1]
    call expect_results('QV72NL_ZEBMOLWTS, four from element 4')
    call fresh_results()
    call QV72NL_ZEBMOLWTS(c_null_ptr, c_null_ptr, results, 2_c_int64_t, c_null_ptr, &
                          11_c_int64_t, c_null_ptr)
    expected(11:12) = [m1, m2]
    call expect_results('QV72NL_ZEBMOLWTS, two from element 11')

    ! Average molecular weight: the composition's position is one integer.
    ! Entries past the count hold NaN, which must not be read.
    call fresh_work()
    work(21:24) = [0.0_c_double, 5.0_c_double, 0.0_c_double, 0.0_c_double]
    work(5:8) = [3.0_c_double, 3.0_c_double, nan, nan]
    saved = work
    call fresh_results()
    call QV72NL_ZEBAVMOLW(work, 4_c_int64_t, results, c_null_ptr, 21_c_int64_t, &
                          9_c_int64_t, c_null_ptr)
    expected(9) = m2
    call expect_results('QV72NL_ZEBAVMOLW, pure component 2 at 21')
    call fresh_results()
    call QV72NL_ZEBAVMOLW(work, 2_c_int64_t, results, c_null_ptr, 5_c_int64_t, &
                          1_c_int64_t, c_null_ptr)
    expected(1) = (m1 + m2) / 2
    call expect_results('QV72NL_ZEBAVMOLW, two equal entries at 5')
    call expect_work_unchanged('QV72NL_ZEBAVMOLW')

    ! Density reads no temperature and no second value: both positions may
    ! be any integer.
    call fresh_work()
    work(17:20) = [1.0_c_double, 0.0_c_double, 0.0_c_double, 0.0_c_double]
    saved = work
    positions = [-5_c_int64_t, 0_c_int64_t, 17_c_int64_t]
    call fresh_results()
    call QV72NL_ZEBDMASS(work, 4_c_int64_t, results, c_null_ptr, positions, &
                         12_c_int64_t, c_null_ptr)
    expected(12) = 867
    call expect_results('QV72NL_ZEBDMASS, pure component 1, unread positions -5 and 0')
    call expect_work_unchanged('QV72NL_ZEBDMASS')

    ! Enthalpy is measured from the ice point, so it is zero there.
    call fresh_work()
    work(3) = t_ref
    work(7:10) = [1.0_c_double, 2.0_c_double, 3.0_c_double, 4.0_c_double]
    saved = work
    positions = [3_c_int64_t, 999999_c_int64_t, 7_c_int64_t]
    call fresh_results()
    call QV72NL_ZEBENTH(work, 4_c_int64_t, results, c_null_ptr, positions, &
                        6_c_int64_t, c_null_ptr)
    expected(6) = 0
    call expect_results('QV72NL_ZEBENTH at the ice point')
    call expect_work_unchanged('QV72NL_ZEBENTH')

    ! Viscosity of component 1 at its reference temperature is 0.001 Pa s.
    call fresh_work()
    work(30) = visc_t0_1
    work(26:29) = [1.0_c_double, 0.0_c_double, 0.0_c_double, 0.0_c_double]
    saved = work
    positions = [30_c_int64_t, 1_c_int64_t, 26_c_int64_t]
    call fresh_results()
    call QV72NL_ZEBVISC(work, 4_c_int64_t, results, c_null_ptr, positions, &
                        2_c_int64_t, c_null_ptr)
    expected(2) = 0.001_c_double
    call expect_results('QV72NL_ZEBVISC, component 1 at its T0')
    call fresh_results()
    call QV72NL_ZEBVISC(work, 0_c_int64_t, results, c_null_ptr, positions, &
                        3_c_int64_t, c_null_ptr)
    expected(3) = 0
    call expect_results('QV72NL_ZEBVISC, no components')
    call expect_work_unchanged('QV72NL_ZEBVISC')

    ! The example's state: 298.15 K at 10, the composition at 12 to 15. One
    ! result vector collects all five: elements 1 to 4, then the four
    ! molecular weights from 5; QV72NL_ZEBAVMOLW takes positions(3) itself.
    call fresh_work()
    work(10) = 298.15_c_double
    work(12:15) = [0.1_c_double, 0.2_c_double, 0.3_c_double, 0.4_c_double]
    saved = work
    positions = [10_c_int64_t, 11_c_int64_t, 12_c_int64_t]
    call fresh_results()
    call QV72NL_ZEBAVMOLW(work, 4_c_int64_t, results, c_null_ptr, positions(3), &
                          1_c_int64_t, c_null_ptr)
    call QV72NL_ZEBDMASS(work, 4_c_int64_t, results, c_null_ptr, positions, &
                         2_c_int64_t, c_null_ptr)
    call QV72NL_ZEBENTH(work, 4_c_int64_t, results, c_null_ptr, positions, &
                        3_c_int64_t, c_null_ptr)
    call QV72NL_ZEBVISC(work, 4_c_int64_t, results, c_null_ptr, positions, &
                        4_c_int64_t, c_null_ptr)
    call QV72NL_ZEBMOLWTS(c_null_ptr, c_null_ptr, results, 4_c_int64_t, c_null_ptr, &
                          5_c_int64_t, c_null_ptr)
    expected(1:8) = results(1:8)
    call expect_results('the example state, elements 9 to 12 untouched')
    call expect_work_unchanged('the example state')
    call show('average_molecular_weight', results(1), 'kg/kmol')
    call show('density', results(2), 'kg/m3')
    call show('enthalpy', results(3), 'kJ/mol')
    call show('viscosity', results(4), 'Pa.s')
    call show('molecular_weight_1', results(5), 'kg/kmol')
    call show('molecular_weight_2', results(6), 'kg/kmol')
    call show('molecular_weight_3', results(7), 'kg/kmol')
    call show('molecular_weight_4', results(8), 'kg/kmol')

    if (failures > 0) then
        write (error_unit, '(i0, " of ", i0, " checks failed")') failures, checks
        error stop 1
    end if
    write (error_unit, '(i0, " checks passed")') checks

contains

    ! Seventeen significant digits read back to the same binary64.
    subroutine show(name, value, unit)
        character(*), intent(in) :: name, unit
        real(c_double), intent(in) :: value
        write (*, '(a, 1x, es24.16e3, 1x, a)') name, value, unit
    end subroutine show

    subroutine fresh_work()
        work = canary
    end subroutine fresh_work

    subroutine fresh_results()
        results = canary
        expected = canary
    end subroutine fresh_results

    subroutine expect_bits(what, got, want)
        character(*), intent(in) :: what
        real(c_double), intent(in) :: got
        integer(c_int64_t), intent(in) :: want
        checks = checks + 1
        if (transfer(got, 0_c_int64_t) /= want) then
            failures = failures + 1
            write (error_unit, '(a, ": got ", z16.16, ", expected ", z16.16)') &
                what, transfer(got, 0_c_int64_t), want
        end if
    end subroutine expect_bits

    ! Every element of results: the ones written and the canaries around them.
    subroutine expect_results(what)
        character(*), intent(in) :: what
        integer :: i
        character(8) :: label
        do i = 1, size(results)
            write (label, '(" [", i0, "]")') i
            call expect_bits(what // trim(label), results(i), transfer(expected(i), 0_c_int64_t))
        end do
    end subroutine expect_results

    subroutine expect_work_unchanged(what)
        character(*), intent(in) :: what
        integer :: i
        do i = 1, size(work)
            if (transfer(work(i), 0_c_int64_t) /= transfer(saved(i), 0_c_int64_t)) then
                failures = failures + 1
                write (error_unit, '(a, " wrote work(", i0, ")")') what, i
            end if
        end do
        checks = checks + 1
    end subroutine expect_work_unchanged

end program fortran_interface_test
