#pragma once
#include <array>
#include <string>

// Nicknames of the fighters the player never meets in person: the kill feed's false deaths and the
// bots draw from the same list.
inline const std::array<std::string, 50> kFighterNicknames{
    "Mendi", "Skeni", "Hanan", "Arnda", "Beoni", "Iarin", "Zamoi", "Manni", "Winny", "Yreva",
    "Uilov", "Ainge", "Nelis", "Ekoti", "Ofela", "Usite", "Eyorr", "Gesem", "Zilen", "Gahar",
    "Qakar", "Kache", "Dannd", "Obrin", "Qelen", "Onema", "Lbara", "Holav", "Benan", "Izahe",
    "Holek", "Erril", "Benta", "Quroa", "Pelvo", "Xiema", "Reval", "Rarel", "Cithe", "Kalel",
    "Jando", "Waris", "Geyko", "Iaven", "Yikaa", "Celol", "Dissi", "Frwea", "Laito", "Felyu"};
