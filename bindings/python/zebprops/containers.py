"""pandas, xarray and pint objects in and out of the Library's functions.

None of the three is imported here: an object can only be one of theirs if
its package is loaded already, so the checks look in sys.modules, and a
program that uses none of them pays nothing but those looks.

- pint: a temperature Quantity in any temperature unit (degC, an offset
  unit, included) is converted to kelvin, and a composition Quantity must
  be dimensionless; whenever an argument is a Quantity, the result is one,
  in the library's unit for the property.
- xarray: DataArrays go through xarray.apply_ufunc, so the result keeps
  their dimensions and coordinates (broadcast by name, and refused unless
  their coordinates are equal: nothing is aligned silently); the
  composition is on the last dimension of x.
- pandas: a Series of temperatures and a DataFrame of compositions, one
  row a state, are taken as their values (a missing value is NaN); the
  result is a Series named after the property, with the index of the
  argument that labels the states, which must be the same for both.

What remains is handed to the package's own functions, so every value is
the bits of the direct call."""

import math
import numbers
import sys

from ._build_facts import PROPERTIES

# Each result's unit, by its key: the Library method's name, or
# "temperature" for temperature_from_enthalpy.
_UNITS = {**{key: unit for key, _, unit, _ in PROPERTIES}, "temperature": "K"}
# What the first argument of each kind of function is, by its name: the
# unit its values are taken in, and how a refusal names it.
_FIRST = {"T": ("kelvin", "a temperature"),
          "h": ("kJ/mol", "an enthalpy, energy per amount of substance")}

# Stands for the temperature of a function of the composition alone.
NO_TEMPERATURE = object()


def _module_type(module, name):
    module = sys.modules.get(module)
    return getattr(module, name, None) if module is not None else None


def _types(*names):
    """The types of these (module, name) that loaded modules define."""
    return tuple(t for t in (_module_type(*name) for name in names) if t is not None)


def _theirs():
    return _types(("pandas", "Series"), ("pandas", "DataFrame"), ("xarray", "DataArray"),
                  ("pint", "Quantity"))


def any_of_theirs(*arguments):
    """Whether any argument is a pandas, xarray or pint object."""
    types = _theirs()
    return bool(types) and any(isinstance(a, types) for a in arguments)


def apply(compute, key, T, x, name="T"):
    """compute(T, x), or compute(x) where T is NO_TEMPERATURE, on the plain
    values of T and x, its result in the containers they came in; name is
    the first argument's, T or h (an enthalpy, for the temperature at it)."""
    quantity, T, x = _without_units(T, x, name)
    dataarray = _module_type("xarray", "DataArray")
    if dataarray is not None and (isinstance(T, dataarray) or isinstance(x, dataarray)):
        result = _over_dataarrays(compute, key, T, x, name)
    else:
        result = _over_pandas(compute, key, T, x, name)
    return result if quantity is None else quantity(result, _UNITS[key])


def _without_units(T, x, name):
    """(the Quantity class of the arguments' registry or None, T in its
    unit, x dimensionless), each a magnitude where it was a Quantity."""
    quantity_type = _module_type("pint", "Quantity")
    if quantity_type is None:
        return None, T, x
    quantity = None
    if isinstance(T, quantity_type):
        T, quantity = _magnitude(T, name, *_FIRST[name]), type(T)
    if isinstance(x, quantity_type):
        x, quantity = _magnitude(x, "x", "dimensionless", "a dimensionless composition"), \
            quantity or type(x)
    return quantity, T, x


def _magnitude(value, name, unit, what):
    """value's magnitude in unit, refused unless it has unit's dimension."""
    found = value.dimensionality
    if found != type(value)(1, unit).dimensionality:
        raise TypeError(f"zebprops: {name} is in {value.units}, of dimension {found}; "
                        f"give {what}")
    return value.m_as(unit)


def _over_dataarrays(compute, key, T, x, name):
    xarray = sys.modules["xarray"]
    for argument, value in ((name, T), ("x", x)):
        if _is_pandas(value):
            raise TypeError(f"zebprops: {argument} is a pandas {type(value).__name__} beside "
                            "an xarray DataArray; give both as DataArrays")
    dataarray = xarray.DataArray
    if isinstance(T, dataarray) and isinstance(x, dataarray):
        try:
            xarray.align(T, x, join="exact")
        except ValueError as error:
            raise ValueError(f"zebprops: the coordinates of {name} and x differ, and nothing "
                             f"is aligned silently: {error}") from None
    composition = [x.dims[-1]] if isinstance(x, dataarray) and x.ndim else []
    if T is NO_TEMPERATURE:
        arguments, core = (x,), [composition]
    else:
        arguments, core = (T, x), [[], composition]
    # Dask-backed arrays are computed chunk by chunk; the composition
    # dimension must then be one chunk.
    result = xarray.apply_ufunc(compute, *arguments, input_core_dims=core, join="exact",
                                dask="parallelized", output_dtypes=[float])
    return result.rename(key)


def _is_pandas(value):
    types = _types(("pandas", "Series"), ("pandas", "DataFrame"))
    return bool(types) and isinstance(value, types)


def _over_pandas(compute, key, T, x, name):
    if not (_is_pandas(T) or _is_pandas(x)):
        return _call(compute, T, x)
    import numpy  # pandas has loaded it
    pandas = sys.modules["pandas"]
    index = None
    if isinstance(T, pandas.DataFrame):
        raise TypeError(f"zebprops: {name} is a DataFrame; give a Series (a column)")
    if isinstance(T, pandas.Series):
        index, T = (name, T.index), _series_values(numpy, T, name)
    if isinstance(x, pandas.DataFrame):
        if index is not None and not index[1].equals(x.index):
            raise ValueError(f"zebprops: the index of {name} and the index of x differ "
                             f"({_difference(index[1], x.index)}), and nothing is aligned "
                             "silently: give both the same index")
        index = index or ("x", x.index)
        x = _frame_values(numpy, x)
    elif isinstance(x, pandas.Series):  # one composition; its index names components
        x = _series_values(numpy, x, "x")
    if index is not None:
        _check_states_shape(numpy, index, T, x)
    result = _call(compute, T, x)
    return result if index is None else pandas.Series(result, index=index[1], name=key)


def _check_states_shape(numpy, index, T, x):
    """Refuses, before any call, states that the index cannot label one
    each; shapes that do not broadcast are left to the call's own
    refusal, which names them."""
    try:
        shape = numpy.broadcast_shapes(() if T is NO_TEMPERATURE else numpy.shape(T),
                                       numpy.shape(x)[:-1])
    except ValueError:
        return
    name, labels = index
    if shape != (len(labels),):
        raise ValueError(f"zebprops: the states have shape {shape}, and the index of {name} "
                         f"labels {len(labels)}: a Series of results needs one state a label")


def _call(compute, T, x):
    return compute(x) if T is NO_TEMPERATURE else compute(T, x)


def _difference(one, other):
    if len(one) != len(other):
        return f"{len(one)} labels and {len(other)}"
    k = next((k for k, (a, b) in enumerate(zip(one, other)) if not (a == b or a is b)), None)
    if k is None:
        return f"{one.dtype} labels and {other.dtype}"
    return f"at position {k}: {one[k]!r} and {other[k]!r}"


def _series_values(numpy, series, name):
    return _column(numpy, series, lambda k: f"{name}.iloc[{k}] (label {series.index[k]!r})")


def _frame_values(numpy, frame):
    out = numpy.empty(frame.shape, dtype=numpy.float64)
    for j, label in enumerate(frame.columns):
        out[:, j] = _column(numpy, frame.iloc[:, j], lambda k, j=j, label=label:
                            f"x.iloc[{k}, {j}] (row {frame.index[k]!r}, column {label!r})")
    return out


def _column(numpy, series, where):
    """A column's values as float64, a missing value as NaN; where(k)
    names entry k in a refusal."""
    kind = getattr(series.dtype, "kind", "O")
    if kind in "fiu":
        return series.to_numpy(dtype=numpy.float64, na_value=math.nan)
    pandas = sys.modules["pandas"]
    out = numpy.empty(len(series), dtype=numpy.float64)
    for k, value in enumerate(series.array):
        if isinstance(value, numbers.Real) and not isinstance(value, (bool, numpy.bool_)):
            out[k] = float(value)
        elif value is None or (pandas.api.types.is_scalar(value) and pandas.isna(value)):
            out[k] = math.nan
        else:
            raise TypeError(f"zebprops: {where(k)} is {type(value).__name__} {value!r}, "
                            "not a number")
    return out
