/*
 * Looks up ready-made Russian text in two constant tables, one keyed by atomic number and one by
 * country code. NameOriginRussian hands out a translation only if the English text passed in
 * equals the text stored beside it, and reports a mismatch through the caller's warnings vector;
 * CountryRussian answers an unknown code with an empty string and no warning. Neither function
 * changes the tables, so calls may come in any order once static initialisation is over. Before
 * that, for instance from the initialiser of a static object in another source file, the maps may
 * not be built yet.
 */
#include "tools/articles/NameOrigins.h"

#include <map>

namespace {

// One row of kOrigins, filled by position: English, Russian, then optionally LeftOut. The members
// point at string literals, which live as long as the program, so a row owns nothing and needs no
// cleanup. Most rows give two strings and leave LeftOut null; elements 39, 70 and 91 give all
// three. The atomic number is the map's key and is not repeated here. A number entered twice would
// still compile, but the map would keep just one of the two rows.
struct Origin {
  // Compared character for character, so its spelling and punctuation are part of the match.
  // "Named ofter" for element 68, "ancester" for 91 and the full stop that ends 92 but not 90 have
  // to stay as the data has them; tidying one here would turn a good translation into a warning
  // and a missing sentence. When the data's wording changes, this string and the Russian have to
  // be revised together.
  const char* English;  // the data's text, as the translation was made from it
  // HTML that is returned exactly as written, with no escaping on the way. Foreign words stand in
  // <i> tags and initials are joined with &nbsp;, as for element 101. A literal ampersand or
  // less-than sign in a new row would have to be written as an entity.
  const char* Russian;
  // Reads as the middle of a sentence, since the warning is built as "the name's origin says " +
  // LeftOut + "; that part left out". It therefore begins with "that", has no final full stop, and
  // names both the dropped claim and what contradicts it. Null means the whole text was
  // translated. The test is on the pointer, so an empty string would count as something left out
  // and give a warning with a hole in it.
  const char* LeftOut = nullptr;  // what of the English was not translated, and why
};

// clang-format off
const std::map<int, Origin> kOrigins = {
  {1, {"Greek 'hydro' and 'gennao' for 'forms water'",
       "От греческих <i>hydro</i> и <i>gennao</i> — «образующий воду»."}},
  {2, {"The Greek word for the sun was 'helios'",
       "Солнце по-гречески называлось <i>helios</i>."}},
  {3, {"Greek 'lithos' means 'stone'", "Греческое <i>lithos</i> означает «камень»."}},
  {4, {"Greek 'beryllos' for 'light-green stone'",
       "От греческого <i>beryllos</i> — «светло-зелёный камень»."}},
  {5, {"Boron means 'Bor(ax) + (carb)on'. It is found in borax and behaves a lot like carbon",
       "Английское <i>boron</i> означает <i>bor(ax)</i> + <i>(carb)on</i>. Элемент встречается "
       "в бораксе и во многом ведёт себя как углерод."}},
  {6, {"Latin 'carboneum' for carbon", "От латинского <i>carboneum</i> — «углерод»."}},
  {7, {"Latin 'nitrogenium' ('forms saltpeter')",
       "От латинского <i>nitrogenium</i> («образующий селитру»)."}},
  {8, {"Latin 'oxygenium' (forms acids)",
       "От латинского <i>oxygenium</i> («образующий кислоты»)."}},
  {9, {"Latin 'fluere' ('floats')", "От латинского <i>fluere</i> («плавает»)."}},
  {10, {"Greek 'neo'. meaning 'new'", "От греческого <i>neo</i> — «новый»."}},
  {11, {"Arabic 'natrun' for 'soda'", "От арабского <i>natrun</i> — «сода»."}},
  {12, {"Named after the city of Magnesia", "Название дано по городу Магнезия."}},
  {13, {"Latin 'alumen'", "От латинского <i>alumen</i>."}},
  {14, {"Latin 'silex'", "От латинского <i>silex</i>."}},
  {15, {"Greek 'phosphoros' for 'carries light'",
        "От греческого <i>phosphoros</i> — «несущий свет»."}},
  {16, {"In sanskrit 'sweb' means 'to sleep'", "На санскрите <i>sweb</i> означает «спать»."}},
  {17, {"Greek 'chloros' for 'yellow-green'", "От греческого <i>chloros</i> — «жёлто-зелёный»."}},
  {18, {"Greek 'aergon' for 'inactive'", "От греческого <i>aergon</i> — «неактивный»."}},
  {19, {"Arabic 'al qaliy' for potash", "От арабского <i>al qaliy</i> — «поташ»."}},
  {20, {"Latin 'calx' for 'lime'", "От латинского <i>calx</i> — «известь»."}},
  {21, {"Named because it was found in Scandinavia",
        "Название дано потому, что элемент был найден в Скандинавии."}},
  {22, {"The Titans were giants in Greek mythology",
        "Титаны в греческой мифологии были великанами."}},
  {23, {"'Vanadis' is another name for the Nordic goddess Freyja",
        "<i>Vanadis</i> — другое имя скандинавской богини Фрейи."}},
  {24, {"Greek 'chroma' means 'color'", "Греческое <i>chroma</i> означает «цвет»."}},
  {25, {"It was discovered near a town named Magnesia in black earth. Thus, it was named "
        "'magnesia nigra', or for short, Manganese.",
        "Элемент был открыт в чёрной земле близ города Магнезия. Поэтому его назвали "
        "<i>magnesia nigra</i>, а сокращённо — <i>Manganese</i>."}},
  {26, {"Latin 'ferrum'", "От латинского <i>ferrum</i>."}},
  {27, {"Named after the German word 'Kobold' for 'goblin'",
        "Название дано по немецкому слову <i>Kobold</i> — «гоблин»."}},
  {28, {"'Nickel' was the name of a mountain goblin",
        "<i>Nickel</i> — так звали горного гоблина."}},
  {29, {"Greek 'cuprum' for Cypres", "От греческого <i>cuprum</i> — по названию Кипра."}},
  {30, {"German 'zinking' for 'rough', because zinc ore is very rough",
        "От немецкого <i>zinking</i> — «шершавый»: цинковая руда очень шершавая."}},
  {31, {"'Gallia' is an old name for France", "<i>Gallia</i> — старое название Франции."}},
  {32, {"Latin 'germania' is an old name for Germany",
        "Латинское <i>germania</i> — старое название Германии."}},
  {33, {"Greek 'arsenikos' for 'male' or 'bold'",
        "От греческого <i>arsenikos</i> — «мужской» или «смелый»."}},
  {34, {"Greek 'selena' for 'moon'", "От греческого <i>selena</i> — «луна»."}},
  {35, {"Greek 'bromos' for 'smells badly'", "От греческого <i>bromos</i> — «дурно пахнущий»."}},
  {36, {"Greek 'kryptos' for 'hidden'", "От греческого <i>kryptos</i> — «скрытый»."}},
  {37, {"Latin 'rubidus' for 'dark red'", "От латинского <i>rubidus</i> — «тёмно-красный»."}},
  {38, {"Named after the mineral Strontianit", "Название дано по минералу стронцианиту."}},
  {39, {"Named after the small town of Ytterby near Stockholm in Sweden. Terbium. Ytterbium "
        "and Gadolinium are also named after this town.",
        "Название дано по небольшому городку Иттербю близ Стокгольма в Швеции. Тербий и "
        "иттербий также названы по этому городку.",
        "that gadolinium is named after Ytterby, which the data's origin of gadolinium "
        "(Johan Gadolin) contradicts"}},
  {40, {"Named after the mineral zircon", "Название дано по минералу циркону."}},
  {41, {"Named after Niobe, the daughter of the Greek god Tantalus.",
        "Название дано в честь Ниобы, дочери греческого бога Тантала."}},
  {42, {"This name has Greek roots. It means 'like Platinum' - it was difficult to "
        "distinguish Molybdenum from Platinum.",
        "У названия греческие корни. Оно означает «подобный платине»: молибден было трудно "
        "отличить от платины."}},
  {43, {"Greek 'technetos' for artificial", "От греческого <i>technetos</i> — «искусственный»."}},
  {44, {"Ruthenia is the old name of Russia", "<i>Ruthenia</i> — старое название России."}},
  {45, {"Greek 'rhodeos' means 'red like a rose'",
        "Греческое <i>rhodeos</i> означает «красный, как роза»."}},
  {46, {"Named after the asteroid Pallas", "Название дано по астероиду Паллада."}},
  {47, {"Latin 'argentum' for silver", "От латинского <i>argentum</i> — «серебро»."}},
  {48, {"Greek 'kadmia' ('Galmei' = Zinc carbonate)",
        "От греческого <i>kadmia</i> (<i>Galmei</i> — карбонат цинка)."}},
  {49, {"Named after 'Indigo' because of its blue spectrum",
        "Название дано по индиго из-за синего спектра элемента."}},
  {50, {"Latin 'stannum' for tin", "От латинского <i>stannum</i> — «олово»."}},
  {51, {"Arabic 'anthos ammonos' for 'blossom of the god Ammon'",
        "От арабского <i>anthos ammonos</i> — «цветок бога Амона»."}},
  {52, {"Latin 'tellus' or 'telluris' for 'Planet Earth'",
        "От латинского <i>tellus</i>, или <i>telluris</i>, — «планета Земля»."}},
  {53, {"Greek 'ioeides' for 'violet'.", "От греческого <i>ioeides</i> — «фиолетовый»."}},
  {54, {"Greek 'xenos' for 'foreigner'", "От греческого <i>xenos</i> — «чужестранец»."}},
  {55, {"Latin 'caesius' for 'heaven blue'.", "От латинского <i>caesius</i> — «небесно-голубой»."}},
  {56, {"Greek 'barys' for 'heavy'", "От греческого <i>barys</i> — «тяжёлый»."}},
  {57, {"Greek 'lanthanein' for 'hidden'. The Lanthanoids are also called the 'rare earth' "
        "elements.",
        "От греческого <i>lanthanein</i> — «скрытый». Лантаноиды называют также "
        "«редкоземельными» элементами."}},
  {58, {"Named after the planetoid Ceres", "Название дано по малой планете Церера."}},
  {59, {"Greek 'prasinos didymos' for 'green twin'",
        "От греческого <i>prasinos didymos</i> — «зелёный близнец»."}},
  {60, {"Greek 'neos didymos' for 'new twin'",
        "От греческого <i>neos didymos</i> — «новый близнец»."}},
  {61, {"Named after the Greek Prometheus. Prometheus stole the fire from the gods and gave it "
        "to mankind.",
        "Название дано в честь греческого Прометея. Прометей похитил у богов огонь и отдал его "
        "людям."}},
  {62, {"Named after the mineral Samarskit", "Название дано по минералу самарскиту."}},
  {63, {"Named after Europe", "Название дано в честь Европы."}},
  {64, {"Named after the Finnish chemist Johan Gadolin",
        "Название дано в честь финского химика Юхана Гадолина."}},
  {65, {"Named after the Swedish town of Ytterby", "Название дано по шведскому городку Иттербю."}},
  {66, {"Greek 'dysprositor' for 'difficult to reach'",
        "От греческого <i>dysprositor</i> — «труднодоступный»."}},
  {67, {"Latin 'holmia' for the old name of Stockholm",
        "От латинского <i>holmia</i> — старого названия Стокгольма."}},
  {68, {"Named ofter the Swedish town of Ytterby. Terbium and Ytterbium are also named after "
        "this town.",
        "Название дано по шведскому городку Иттербю. Тербий и иттербий также названы по этому "
        "городку."}},
  {69, {"Named after the old name of Scandinavia, 'Thule'.",
        "Название дано по старому названию Скандинавии — <i>Thule</i>."}},
  {70, {"Like Terbium and Gadolinium, this is named after the Swedish town of Ytterby.",
        "Как и тербий, назван по шведскому городку Иттербю.",
        "that gadolinium is named after Ytterby, which the data's origin of gadolinium "
        "(Johan Gadolin) contradicts"}},
  {71, {"Named after the Roman name 'Lutetia' for Paris",
        "Название дано по римскому названию Парижа — <i>Lutetia</i>."}},
  {72, {"'Hafnia' is the old name of Kopenhagen (Denmark)",
        "<i>Hafnia</i> — старое название Копенгагена (Дания)."}},
  {73, {"Named after the Greek myth of Tantalos", "Название дано по греческому мифу о Тантале."}},
  {74, {"'tung sten' means 'heavy stone' in Swedish. The old name (and thus the symbol 'W') was "
        "Wolfram, named after a mineral.",
        "По-шведски <i>tung sten</i> означает «тяжёлый камень». Старое название (а потому и "
        "символ W) — <i>Wolfram</i>, по названию минерала."}},
  {75, {"Named after the German river Rhine (latin 'Rhenium').",
        "Название дано по немецкой реке Рейн (лат. <i>Rhenium</i>)."}},
  {76, {"Greek for 'smell'. Its oxides smell strongly like radishes.",
        "От греческого слова «запах». Оксиды элемента сильно пахнут редисом."}},
  {77, {"Greek 'iris' for 'rainbow'", "От греческого <i>iris</i> — «радуга»."}},
  {78, {"Spanish 'platina' means 'small silver'",
        "Испанское <i>platina</i> означает «маленькое серебро»."}},
  {79, {"Latin 'aurum'. Named after Aurora, the goddess of sunrise",
        "От латинского <i>aurum</i>. Название дано в честь Авроры, богини восхода."}},
  {80, {"Graeco-Latin 'hydrargyrum' for 'liquid silver'",
        "От греко-латинского <i>hydrargyrum</i> — «жидкое серебро»."}},
  {81, {"Greek 'tallos' for 'young twig'", "От греческого <i>tallos</i> — «молодая ветка»."}},
  {82, {"Latin 'plumbum' for Lead", "От латинского <i>plumbum</i> — «свинец»."}},
  {83, {"The old name of Bismuth is 'Wismut', which stood for 'white mass'.",
        "Старое название висмута — <i>Wismut</i>, что означало «белая масса»."}},
  {84, {"Named after Poland to honor Marie Curie",
        "Название дано по Польше в честь Марии Кюри."}},
  {85, {"Greek 'astator' for 'changing'", "От греческого <i>astator</i> — «изменчивый»."}},
  {86, {"Named after Radium. It ends with 'on' to make it clear that it is a noble gas.",
        "Название дано по радию. Оно оканчивается на <i>-on</i>, чтобы было ясно, что это "
        "благородный газ."}},
  {87, {"Named after France to honor Marguerite Perey",
        "Название дано по Франции в честь Маргерит Перей."}},
  {88, {"Latin 'radius' for 'beam', as it is radioactive",
        "От латинского <i>radius</i> — «луч»: элемент радиоактивен."}},
  {89, {"Greek 'aktis' for 'beam' - actinium is radioactive",
        "От греческого <i>aktis</i> — «луч»: актиний радиоактивен."}},
  {90, {"Named after the German god of thunder: Thor",
        "Название дано в честь германского бога грома — Тора."}},
  {91, {"Greek 'protos' for 'ancester'. Protactinium is before Actinium in the periodic table.",
        "От греческого <i>protos</i> — «предок».",
        "that protactinium stands before actinium in the periodic table, which its atomic "
        "number 91, after actinium's 89, contradicts"}},
  {92, {"Greek 'ouranos' for 'heaven'. Named after the planet Uranus.",
        "От греческого <i>ouranos</i> — «небо». Название дано по планете Уран."}},
  {93, {"Named after the planet Neptune.", "Название дано по планете Нептун."}},
  {94, {"Named after the planet Pluto.", "Название дано по планете Плутон."}},
  {95, {"Named after America.", "Название дано в честь Америки."}},
  {96, {"Named after Marie Curie.", "Название дано в честь Марии Кюри."}},
  {97, {"Named after the town Berkeley where it was discovered.",
        "Название дано по городу Беркли, где элемент был открыт."}},
  {98, {"Named after the US-State of California.",
        "Название дано по американскому штату Калифорния."}},
  {99, {"Named after the scientist Albert Einstein.",
        "Название дано в честь учёного Альберта Эйнштейна."}},
  {100, {"Named after the scientist Enrico Fermi.", "Название дано в честь учёного Энрико Ферми."}},
  {101, {"Named after the scientist D.I. Mendeleev.",
         "Название дано в честь учёного Д.&nbsp;И.&nbsp;Менделеева."}},
  {102, {"Named after the scientist Alfred Nobel.",
         "Название дано в честь учёного Альфреда Нобеля."}},
  {103, {"Named after the scientist Ernest Orlando Lawrence.",
         "Название дано в честь учёного Эрнеста Орландо Лоуренса."}},
  {104, {"Named after the scientist Ernest Rutherford",
         "Название дано в честь учёного Эрнеста Резерфорда."}},
  {105, {"Named after the science-town Dubna in Russia",
         "Название дано по наукограду Дубна в России."}},
  {106, {"Named after the scientist G. Theodore Seaborg.",
         "Название дано в честь учёного Г.&nbsp;Теодора Сиборга."}},
  {107, {"Named after the scientist Niels Bohr.", "Название дано в честь учёного Нильса Бора."}},
  {108, {"Latin 'hassia' for the German county Hessen. In Hessen a lot elements have been "
         "discovered.",
         "От латинского <i>hassia</i> — немецкая земля Гессен. В Гессене было открыто много "
         "элементов."}},
  {109, {"Named after the scientist Lise Meitner.",
         "Название дано в честь учёной Лизы Мейтнер."}},
};

// Keys are lower-case and matched exactly: "se" is found, "SE" is not. Britain is listed as "uk",
// so "gb" finds nothing. A country new to the data needs a row here, because CountryRussian gives
// no warning that would reveal its absence. The names are in the nominative case, and text that
// puts one after a preposition would need another form.
const std::map<std::string, std::string> kCountries = {
    {"de", "Германия"},  {"dk", "Дания"},  {"es", "Испания"}, {"fi", "Финляндия"},
    {"fr", "Франция"},   {"it", "Италия"}, {"ru", "Россия"},  {"se", "Швеция"},
    {"uk", "Великобритания"}, {"us", "США"},
};
// clang-format on

}  // namespace

// Has three outcomes. Empty English gives nothing and no warning; unknown or changed English gives
// nothing and one warning; matching English gives the Russian, with one warning if the row has a
// LeftOut. A warning therefore does not mean that the result is empty, and a caller has to test
// the optional itself. Warnings are appended, so one vector can collect them over many elements.
std::optional<std::string> NameOriginRussian(int number, const std::string& english,
                                             const std::string& who,
                                             std::vector<std::string>& warnings) {
  // Comes before the lookup so that an element for which the data gives no origin is passed over
  // quietly. Otherwise the comparison below would fail for it and report a missing translation of
  // "".
  if (english.empty()) return std::nullopt;
  // The table runs from 1 to 109. For a higher number find returns end(), and any text given for
  // it is reported as untranslated.
  auto it = kOrigins.find(number);
  // The end() test has to stand first, since the second operand dereferences the iterator. The
  // comparison is between a std::string and a C string, so it compares contents and not addresses.
  // For 26, "Latin 'ferrum'" matches and yields the Russian sentence; the same text with a full
  // stop added does not, and is treated just like a number that has no row.
  if (it == kOrigins.end() || english != it->second.English) {
    // Quotes the text as received, which is what a new or corrected row must hold in its English
    // member.
    warnings.push_back(who + ": no translation of the name's origin \"" + english + "\"; left out");
    return std::nullopt;
  }
  // Reached only when the text matched, so the warning concerns words really present in the data.
  // It does not stop the translation: for element 91 the caller gets the sentence about protos,
  // and the warning tells of the dropped remark on the order of the two elements.
  if (it->second.LeftOut)
    warnings.push_back(who + ": the name's origin says " + it->second.LeftOut +
                       "; that part left out");
  // Copies the literal into a string of the caller's own, wrapped in the optional by the return.
  return std::string(it->second.Russian);
}

// Expects a single code. A string holding two, such as "ru,us", matches no key and comes back
// empty, so a caller has to split such a value first. There is no `who` or warnings parameter
// here, and the empty result is the one sign of an unknown code, the same as for an empty
// argument.
std::string CountryRussian(const std::string& code) {
  // The map is const, so operator[], which would insert a missing key, is not available; find
  // leaves the missing case to the test below.
  auto it = kCountries.find(code);
  return it == kCountries.end() ? std::string() : it->second;
}
