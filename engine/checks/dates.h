// Dates: parsing the accepted forms, the canonical dd/mm/yyyy text, and differences.
#pragma once

struct DateParts {
    int year;
    int month;
    int day;
};

int parse_date(int field, DateParts* parts);
int is_leap_year(unsigned year);
int day_number(int day, int month, int year);
int date_diff(int kind, const char* a, const char* b);
const char* format_date(int field);
// date_diff(3, format_date(field), date), without writing the field's canonical text.
int date_diff_field(int field, const char* date);
int is_compact_date(int field);
