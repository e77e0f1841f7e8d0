#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace jet {

// A calendar date with an optional time of day, as Jet's date/time values.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool hasTime() const { return hour != 0 || minute != 0 || second != 0; }
    // Days since 30.12.1899 with the time as a fraction, as Jet counts them.
    double toSerial() const;
    static DateTime fromSerial(double serial);
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" when there is a time.
    std::string toIso() const;
    // Accepts "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS"; false when the text is not one.
    static bool fromIso(std::string_view text, DateTime& out);
    bool operator==(const DateTime&) const = default;
};

// One value of a row or of a parameter.
class Value {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, Double, Text, Date, Blob };

    Value() = default;
    static Value null() { return Value(); }
    static Value boolean(bool b) { return Value(Type::Bool, std::int64_t(b ? -1 : 0)); }
    static Value integer(std::int64_t i) { return Value(Type::Int, i); }
    static Value real(double d) { return Value(Type::Double, d); }
    static Value text(std::string s) { return Value(Type::Text, std::move(s)); }
    static Value date(const DateTime& d) { return Value(Type::Date, d.toSerial()); }
    static Value blob(std::string bytes) { return Value(Type::Blob, std::move(bytes)); }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Conversions as Jet makes them; a null gives 0, "" or false.
    bool toBool() const;
    std::int64_t toInt() const;
    double toDouble() const;
    std::string toText() const;
    DateTime toDate() const;
    // The bytes of a text or blob in place (no copy); empty for any other type.
    std::string_view bytes() const {
        const std::string* s = std::get_if<std::string>(&data_);
        return s ? std::string_view(*s) : std::string_view();
    }

    bool operator==(const Value& other) const = default;

private:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;
    template <class T>
    Value(Type t, T v) : type_(t), data_(std::move(v)) {}

    Type type_ = Type::Null;
    Storage data_;  // Bool and Int: int64; Double and Date (serial): double; Text and Blob: string
};

}  // namespace jet
