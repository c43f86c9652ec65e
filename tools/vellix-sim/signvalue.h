#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// A value as the sign computes with it: a whole number, or a float once a
// float took part. Tags hold it in their own type's bytes.
struct SignValue {
    bool isFloat = false;
    std::int64_t whole = 0;
    double real = 0.0;

    static SignValue Whole(std::int64_t value) { return {false, value, 0.0}; }
    static SignValue Real(double value) { return {true, 0, value}; }

    double AsReal() const { return isFloat ? real : double(whole); }
    // A float is cut towards zero.
    std::int64_t AsWhole() const;
    bool IsTrue() const { return isFloat ? real != 0.0 : whole != 0; }
    bool operator==(const SignValue& other) const;
};

// The value a tag's bytes hold for its data type (TAG_DATA_TYPE): integers
// sign- or zero-extended, BCD types decoded, floats from their bit pattern.
// Missing bytes count as zero; a string tag or an unknown type reads as 0.
SignValue SignValueFromBytes(std::uint8_t dataType, const QByteArray& bytes);
// The bytes a tag of the type and width keeps for the value; a value that does
// not fit is cut to the type's width, as the sign's 32-bit words are.
QByteArray SignValueToBytes(std::uint8_t dataType, int width, const SignValue& value);
// The value typed by a user for a tag of the type; false for text the type
// does not take.
bool SignValueFromText(std::uint8_t dataType, const QString& text, SignValue& value);
